#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QString>
#include <QWidget>

namespace tess {

// The controls of these windows have fixed places, and a language file may give them longer
// captions than the built-in ones: such a caption keeps its place and gets a smaller font
// (down to 6 points) instead of being cut off. `base` is the window's font, `padding` what the
// control needs besides its text (frame, check mark) in pixels.
template <class Control>
void setFittingText(Control *c, const QString &text, const QFont &base, int padding)
{
    c->setText(text);
    QFont f = base;
    f.setBold(c->font().bold());
    while (f.pointSizeF() > 6 && QFontMetrics(f).horizontalAdvance(text) + padding > c->width())
        f.setPointSizeF(f.pointSizeF() - 0.5);
    c->setFont(f);
}

} // namespace tess
