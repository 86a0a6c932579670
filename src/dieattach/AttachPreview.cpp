/*
 * Turns a picture number into a Scheme, which says what shade each part has, and then paints the
 * parts that are present: ring, corners, sides and pad. Pictures 0, 7, 8 and 10 to 15 are the
 * combinations UpdatePic chooses; 1 to 6, 9 and 16 are hints shown while the pointer is over a
 * control.
 */
#include "dieattach/AttachPreview.h"

#include <QPainter>

namespace tess {

namespace {

enum Shade { Absent, Grey, Black };
enum PadKind { NoPad, SolidPad, HatchPad, BandPad };

// schemeOf fills this by position, so the order of the fields matters: {Black, SolidPad, Black,
// Black, Absent} is a black ring, a black solid pad, black corners and no side bars.
struct Scheme {
    Shade ring = Absent;
    PadKind pad = NoPad;
    Shade padShade = Absent;
    Shade corner = Absent;
    Shade side = Absent;
};

Scheme schemeOf(int index)
{
    // Hints: the whole scheme in grey, the named element in black.
    Scheme hint{Grey, HatchPad, Grey, Grey, Grey};
    switch (index) {
    case 0: return {Black, SolidPad, Black, Black, Black};
    case 1: hint.pad = SolidPad, hint.padShade = Black; return hint;
    case 2: hint.padShade = Black; return hint;
    case 3: hint.pad = BandPad, hint.padShade = Black; return hint;
    case 4: hint.ring = hint.corner = Black; return hint;
    case 5: hint.ring = hint.side = Black; return hint;
    case 6: hint.ring = hint.corner = hint.side = Black; return hint;
    case 7: return {Black, SolidPad, Black, Black, Absent};
    case 8: return {Black, SolidPad, Black, Absent, Black};
    case 9: hint.ring = Black; return hint;
    case 10: return {Black, SolidPad, Black, Absent, Absent};
    case 11: return {Black, HatchPad, Black, Black, Absent};
    case 12: return {Black, HatchPad, Black, Absent, Black};
    case 13: return {Black, HatchPad, Black, Absent, Absent};
    case 14: return {Black, HatchPad, Black, Black, Black};
    case 15: return {Black, NoPad, Absent, Absent, Absent};
    // Picture 16 lands here, as does any number out of range: everything stays grey.
    default: return hint;
    }
}

// Absent would come out grey too, so the painting code tests for it before asking for a colour.
QColor colour(Shade s) { return s == Black ? QColor(Qt::black) : QColor(0xC0, 0xC0, 0xC0); }

} // namespace

QImage AttachPreviewPicture(int index)
{
    QImage img(32, 32, QImage::Format_RGB32);
    img.fill(Qt::white);
    const Scheme s = schemeOf(index);
    QPainter p(&img);
    auto pen = [&](Shade sh) { p.setPen(QPen(colour(sh), 1)); };
    if (s.ring != Absent) {
        pen(s.ring);
        p.setBrush(Qt::NoBrush);
        p.drawRect(2, 2, 27, 27);
    }
    if (s.corner != Absent) {
        pen(s.corner);
        p.drawLine(3, 3, 10, 10);
        p.drawLine(28, 3, 21, 10);
        p.drawLine(3, 28, 10, 21);
        p.drawLine(28, 28, 21, 21);
    }
    if (s.side != Absent) {
        pen(s.side);
        p.drawLine(15, 3, 15, 10);
        p.drawLine(16, 21, 16, 28);
        p.drawLine(3, 15, 10, 15);
        p.drawLine(21, 16, 28, 16);
    }
    if (s.pad == SolidPad) {
        p.fillRect(10, 10, 12, 12, colour(s.padShade));
    } else if (s.pad == HatchPad || s.pad == BandPad) {
        // The border band, then for the hatch a grid of small grey squares inside it.
        p.fillRect(10, 10, 12, 12, colour(s.padShade));
        // Leaves a band two pixels wide: the pad covers pixels 10 to 21 and the white 12 to 19.
        p.fillRect(12, 12, 8, 8, Qt::white);
        if (s.pad == HatchPad) {
            // Squares start at 13, 16 and 19 each way, nine in all.
            for (int y = 13; y < 20; y += 3)
                for (int x = 13; x < 20; x += 3)
                    p.fillRect(x, y, 2, 2, QColor(0xC0, 0xC0, 0xC0));
        }
    }
    return img;
}

} // namespace tess
