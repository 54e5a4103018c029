// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/Canvas.h"

#include "platform/Wide.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Squares of half-pixel offsets, and their products exactly.
std::uint64_t Square(int value)
{
    return std::uint64_t(std::int64_t(value) * value);
}

// One quarter of an ellipse, in offsets from its centre counted in half pixels
// (so that even and odd box sizes share one integer grid). For every pixel row
// it keeps the innermost and outermost outline offset.
class TQuarterOutline
{
public:
    struct TSpan
    {
        int Inner = -1;
        int Outer = -1;
    };

    // Traces the quarter of an a by b ellipse unless it is the one traced
    // last. The rows keep their room, so tracing allocates nothing once they
    // have grown to the largest box seen.
    void Trace(int a, int b)
    {
        if (a == FTracedA && b == FTracedB)
            return;
        FParity = b % 2;
        FRows.assign(static_cast<std::size_t>(b / 2 + 1), TSpan{});
        TraceFlatPart(a, b);
        TraceSteepPart(a, b);
        FTracedA = a;
        FTracedB = b;
    }

    // Row offsets run parity, parity + 2, ... up to b.
    int RowOffset(std::size_t index) const { return FParity + 2 * static_cast<int>(index); }
    const std::vector<TSpan> &Rows() const { return FRows; }

private:
    void Mark(int u, int v)
    {
        TSpan &span = FRows[static_cast<std::size_t>((v - FParity) / 2)];
        span.Inner = span.Inner < 0 ? u : std::min(span.Inner, u);
        span.Outer = std::max(span.Outer, u);
    }

    // The grid line nearest to the curve, ties going inwards: the largest
    // k <= from (same parity) with (k - 1)^2 * den < num, num/den being the
    // curve value squared. Scans stay short because callers pass the last k.
    static int NearestInward(int from, std::uint64_t den, TWide num)
    {
        int k = from;
        while (k > 1 && WideProduct(Square(k - 1), den) >= num)
            k -= 2;
        return k;
    }

    // Where the curve is flatter than 45 degrees, one outline pixel per column
    // (while bb u^2 < aa (aa - u^2), which needs u^2 < aa).
    void TraceFlatPart(int a, int b)
    {
        const std::uint64_t aa = Square(a), bb = Square(b);
        int v = b;
        for (int u = a % 2; Square(u) < aa && WideProduct(bb, Square(u)) < WideProduct(aa, aa - Square(u));
             u += 2) {
            v = NearestInward(v, aa, WideProduct(bb, aa - Square(u)));
            Mark(u, v);
        }
    }

    // Where it is steeper, one outline pixel per row (while aa v^2 <= bb (bb -
    // v^2), which needs v^2 <= bb).
    void TraceSteepPart(int a, int b)
    {
        const std::uint64_t aa = Square(a), bb = Square(b);
        int u = a;
        for (int v = b % 2; Square(v) <= bb && WideProduct(aa, Square(v)) <= WideProduct(bb, bb - Square(v));
             v += 2) {
            u = NearestInward(u, bb, WideProduct(aa, bb - Square(v)));
            Mark(u, v);
        }
    }

    std::vector<TSpan> FRows;
    int FTracedA = -1, FTracedB = -1;
    int FParity = 0;
};

// Pixels fromX to toX of one line, clipped to the picture's width.
void PaintSpan(QRgb *line, int width, int fromX, int toX, QRgb color)
{
    fromX = std::max(fromX, 0);
    toX = std::min(toX, width - 1);
    if (fromX <= toX)
        std::fill(line + fromX, line + toX + 1, color);
}

} // namespace

TCanvas::TCanvas(QSize size, TChangeHandler onChange)
    : FPicture(size, QImage::Format_RGB32), FOnChange(std::move(onChange))
{
    FPicture.fill(ColorToRgb(clWhite));
}

void TCanvas::Ellipse(int left, int top, int right, int bottom)
{
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    if (right - left < 2 || bottom - top < 2)
        return;

    // Doubled centre and semi-axes between the centres of the edge pixels.
    const int cx2 = left + right - 1, cy2 = top + bottom - 1;
    // A step paints eight boxes of one size: each thread keeps the outline it
    // traced last.
    static thread_local TQuarterOutline quarter;
    quarter.Trace(right - left - 1, bottom - top - 1);
    const QRgb pen = ColorToRgb(Pen.Color), brush = ColorToRgb(Brush.Color);
    const bool solid = Brush.Style == TBrushStyle::bsSolid;
    // The outline and the fill between meet, so with a brush of the pen's
    // color (every planet's mark) a line is one span.
    const bool oneColor = solid && brush == pen;
    const auto &rows = quarter.Rows();
    // Detached once here rather than by QImage::scanLine at every span.
    uchar *const bits = FPicture.bits();
    const qsizetype bytesPerLine = FPicture.bytesPerLine();
    const int width = FPicture.width(), height = FPicture.height();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto span = rows[i];
        if (span.Outer < 0)
            continue;
        const int v = quarter.RowOffset(i);
        for (int y : {(cy2 - v) / 2, (cy2 + v) / 2}) {
            if (y >= 0 && y < height) {
                auto *line = reinterpret_cast<QRgb *>(bits + y * bytesPerLine);
                if (oneColor) {
                    PaintSpan(line, width, (cx2 - span.Outer) / 2, (cx2 + span.Outer) / 2, pen);
                } else {
                    PaintSpan(line, width, (cx2 - span.Outer) / 2, (cx2 - span.Inner) / 2, pen);
                    PaintSpan(line, width, (cx2 + span.Inner) / 2, (cx2 + span.Outer) / 2, pen);
                    if (solid)
                        PaintSpan(line, width, (cx2 - span.Inner) / 2 + 1, (cx2 + span.Inner) / 2 - 1, brush);
                }
            }
            if (v == 0)
                break;
        }
    }

    const QRect changed = QRect(left, top, right - left, bottom - top) & FPicture.rect();
    if (FOnChange && !changed.isEmpty())
        FOnChange(changed);
}
