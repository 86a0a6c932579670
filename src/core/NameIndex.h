#pragma once

#include <QHash>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <vector>

namespace tess {

// Where the first entry of each name stands in a list, so that a reader finds the entry a row
// names at once instead of scanning the list for every row. Names are added in list order; a
// name added again keeps its first place. Texts compare exactly, as QString's == does.
// The names are views (QStringView, or QLatin1StringView for the bytes of a Latin-1 file):
// whoever adds a view keeps its text unchanged as long as the index lives.
//
// Adding a name only notes it with its hash (while the reader has its text at hand); the table
// is made when a name is first looked up, from the hashes alone, and compares texts only where
// hashes agree, so that a large file's names are not read from memory a second time.
template <typename View>
class NameIndexOf {
public:
    void clear()
    {
        names_.clear();
        hashes_.clear();
        slots_.clear();
        tabled_ = 0;
    }
    void reserve(qsizetype n)
    {
        names_.reserve(size_t(n));
        hashes_.reserve(size_t(n));
    }
    // The entry at the next place (count()) is named so.
    void addView(View name)
    {
        names_.push_back(name);
        hashes_.push_back(hashOf(name));
    }
    // The place of the first entry of that name, or -1.
    qsizetype find(View name) const
    {
        table();
        if (slots_.empty())
            return -1;
        const quint32 h = hashOf(name);
        for (size_t i = h & mask_;; i = (i + 1) & mask_) {
            const Slot slot = slots_[i];
            if (slot.place == 0)
                return -1;
            if (slot.hash == h && names_[slot.place - 1] == name)
                return qsizetype(slot.place - 1);
        }
    }
    bool contains(View name) const { return find(name) >= 0; }
    // How many entries were added.
    qsizetype count() const { return qsizetype(names_.size()); }

private:
    struct Slot {
        quint32 hash = 0;
        quint32 place = 0; // one past the entry's place; 0 for an empty slot
    };

    static quint32 hashOf(View name) { return quint32(qHash(name)); }

    // Puts the entries added since into the table, which is kept at most half full.
    void table() const
    {
        if (tabled_ == names_.size())
            return;
        if (slots_.size() < 2 * names_.size()) {
            size_t size = 16;
            while (size < 2 * names_.size())
                size *= 2;
            slots_.assign(size, Slot());
            mask_ = size - 1;
            tabled_ = 0;
        }
        for (; tabled_ < names_.size(); ++tabled_) {
            const quint32 h = hashes_[tabled_];
            size_t i = h & mask_;
            for (;; i = (i + 1) & mask_) {
                const Slot slot = slots_[i];
                if (slot.place == 0)
                    break;
                if (slot.hash == h && names_[slot.place - 1] == names_[tabled_])
                    break; // the name is there already, at an earlier place
            }
            if (slots_[i].place == 0)
                slots_[i] = Slot{h, quint32(tabled_ + 1)};
        }
    }

    std::vector<View> names_;
    std::vector<quint32> hashes_;
    // Made when first needed, by a look-up.
    mutable std::vector<Slot> slots_;
    mutable size_t mask_ = 0;
    mutable size_t tabled_ = 0; // entries put into the table
};

// The same over texts held as QString: the index keeps a shared copy of each name it views.
class FirstIndexByName : public NameIndexOf<QStringView> {
public:
    void clear()
    {
        NameIndexOf::clear();
        kept_.clear();
    }
    void add(const QString &name)
    {
        kept_.push_back(name); // shared, so its text stays where the view sees it
        addView(kept_.back());
    }

    // Brings the index up to a list that the reader appends to (and that others may have
    // changed): entries appended since are added; a list that got shorter is indexed anew.
    template <typename List, typename NameOf>
    void follow(const List &list, NameOf nameOf)
    {
        if (qsizetype(list.size()) < count())
            clear();
        while (count() < qsizetype(list.size()))
            add(nameOf(list[size_t(count())]));
    }

private:
    std::vector<QString> kept_;
};

// The place of the entry a name means among `count` named entries: the first named exactly so,
// else the first equal to it regardless of case (unquoted names are read in capitals, so older
// logs and typed lines name "r7" as R7); -1 when none. Of two names equal but for case, each
// is found by its own spelling.
template <typename NameAt>
qsizetype FindNameMeant(qsizetype count, NameAt nameAt, QStringView name)
{
    for (qsizetype i = 0; i < count; ++i)
        if (QStringView(nameAt(i)) == name)
            return i;
    for (qsizetype i = 0; i < count; ++i)
        if (QStringView(nameAt(i)).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Where the last entry of each name stands in a list.
template <typename List, typename NameOf>
QHash<QString, qsizetype> LastIndexByName(const List &list, NameOf nameOf)
{
    QHash<QString, qsizetype> last;
    last.reserve(qsizetype(list.size()));
    for (size_t i = 0; i < list.size(); ++i)
        last.insert(nameOf(list[i]), qsizetype(i)); // a later entry replaces an earlier one
    return last;
}

// Every entry of each name, in list order: the first found through the index, each next one
// from the one before. Made once from a list whose names do not change while it is used.
class AllIndexesByName {
public:
    template <typename List, typename NameOf>
    void build(const List &list, NameOf nameOf)
    {
        first_.clear();
        first_.follow(list, nameOf);
        const size_t n = list.size();
        next_.assign(n, -1);
        std::vector<qsizetype> last(n, -1); // by the first entry of a name: its last so far
        for (size_t i = 0; i < n; ++i) {
            const qsizetype head = first_.find(nameOf(list[i]));
            if (head != qsizetype(i))
                next_[size_t(last[size_t(head)])] = qsizetype(i);
            last[size_t(head)] = qsizetype(i);
        }
    }
    // The first entry of that name, or -1; then the next one after i, or -1.
    qsizetype first(QStringView name) const { return first_.find(name); }
    qsizetype next(qsizetype i) const { return next_[size_t(i)]; }

private:
    FirstIndexByName first_;
    std::vector<qsizetype> next_;
};

} // namespace tess
