#include "platform/Canvas.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

__extension__ typedef __int128 Wide;

// One quarter of an ellipse, in offsets from its centre counted in half pixels
// (so that even and odd box sizes share one integer grid). For every pixel row
// it keeps the innermost and outermost outline offset.
class TQuarterOutline
{
public:
    TQuarterOutline(int a, int b) : FRows(b / 2 + 1, TSpan{}), FParity(b % 2)
    {
        TraceFlatPart(a, b);
        TraceSteepPart(a, b);
    }

    struct TSpan
    {
        int Inner = -1;
        int Outer = -1;
    };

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
    static int NearestInward(int from, Wide den, Wide num)
    {
        int k = from;
        while (k > 1 && Wide(k - 1) * (k - 1) * den >= num)
            k -= 2;
        return k;
    }

    // Where the curve is flatter than 45 degrees, one outline pixel per column.
    void TraceFlatPart(int a, int b)
    {
        const Wide aa = Wide(a) * a, bb = Wide(b) * b;
        int v = b;
        for (int u = a % 2; bb * u * u < aa * (aa - Wide(u) * u); u += 2) {
            v = NearestInward(v, aa, bb * (aa - Wide(u) * u));
            Mark(u, v);
        }
    }

    // Where it is steeper, one outline pixel per row.
    void TraceSteepPart(int a, int b)
    {
        const Wide aa = Wide(a) * a, bb = Wide(b) * b;
        int u = a;
        for (int v = b % 2; aa * v * v <= bb * (bb - Wide(v) * v); v += 2) {
            u = NearestInward(u, bb, aa * (bb - Wide(v) * v));
            Mark(u, v);
        }
    }

    std::vector<TSpan> FRows;
    int FParity;
};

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
    const TQuarterOutline quarter(right - left - 1, bottom - top - 1);
    const QRgb pen = ColorToRgb(Pen.Color), brush = ColorToRgb(Brush.Color);
    const auto &rows = quarter.Rows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto span = rows[i];
        if (span.Outer < 0)
            continue;
        const int v = quarter.RowOffset(i);
        for (int y : {(cy2 - v) / 2, (cy2 + v) / 2}) {
            PaintSpan(y, (cx2 - span.Outer) / 2, (cx2 - span.Inner) / 2, pen);
            PaintSpan(y, (cx2 + span.Inner) / 2, (cx2 + span.Outer) / 2, pen);
            if (Brush.Style == TBrushStyle::bsSolid)
                PaintSpan(y, (cx2 - span.Inner) / 2 + 1, (cx2 + span.Inner) / 2 - 1, brush);
            if (v == 0)
                break;
        }
    }

    const QRect changed = QRect(left, top, right - left, bottom - top) & FPicture.rect();
    if (FOnChange && !changed.isEmpty())
        FOnChange(changed);
}

void TCanvas::PaintSpan(int y, int fromX, int toX, QRgb color)
{
    if (y < 0 || y >= FPicture.height())
        return;
    fromX = std::max(fromX, 0);
    toX = std::min(toX, FPicture.width() - 1);
    if (fromX > toX)
        return;
    auto *line = reinterpret_cast<QRgb *>(FPicture.scanLine(y));
    std::fill(line + fromX, line + toX + 1, color);
}

TColor TCanvas::Pixel(int x, int y) const
{
    return RgbToColor(FPicture.pixel(x, y));
}
