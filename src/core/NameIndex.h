#pragma once

#include <QHash>
#include <QString>
#include <QStringView>

#include <vector>

namespace tess {

// Where the first entry of each name stands in a list, so that a reader finds the entry a row
// names at once instead of scanning the list for every row. Names are added in list order; a
// name added again keeps its first place. Texts compare exactly, as QString's == does.
class FirstIndexByName {
public:
    void clear()
    {
        first_.clear();
        kept_.clear();
        count_ = 0;
    }
    void reserve(qsizetype n) { first_.reserve(n); }
    // The entry at the next place (count()) is named so.
    void add(const QString &name)
    {
        if (!first_.contains(QStringView(name))) {
            // The key views the text of this copy, which lives (and, shared, stays unchanged)
            // as long as the index.
            kept_.push_back(name);
            first_.insert(QStringView(kept_.back()), count_ + 1);
        }
        ++count_;
    }
    // The same for a name whose text the caller keeps, unchanged, as long as the index lives
    // (a reader's view into the file's text): no copy is made.
    void addView(QStringView name)
    {
        qsizetype &place = first_[name]; // 0 when new
        if (place == 0)
            place = count_ + 1;
        ++count_;
    }
    // The place of the first entry of that name, or -1.
    qsizetype find(QStringView name) const { return first_.value(name, 0) - 1; }
    bool contains(QStringView name) const { return first_.contains(name); }
    // How many entries were added.
    qsizetype count() const { return count_; }

    // Brings the index up to a list that the reader appends to (and that others may have
    // changed): entries appended since are added; a list that got shorter is indexed anew.
    template <typename List, typename NameOf>
    void follow(const List &list, NameOf nameOf)
    {
        if (qsizetype(list.size()) < count_)
            clear();
        while (count_ < qsizetype(list.size()))
            add(nameOf(list[size_t(count_)]));
    }

private:
    QHash<QStringView, qsizetype> first_; // one past the place, so that 0 is "none"
    std::vector<QString> kept_;
    qsizetype count_ = 0;
};

} // namespace tess
