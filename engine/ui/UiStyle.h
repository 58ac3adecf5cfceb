// Small value types shared by the UI widgets and the renderer: how an image is partially filled
// and where a label sits in its rectangle. Kept apart from the widgets so the renderer can read
// a draw list without pulling in the scene model.
#pragma once

#include <string_view>

namespace engine {

// Partial fill of an image (progress bars, the loading ring, countdown dials).
//   Horizontal: fillOrigin 0 = from the left edge, 1 = from the right edge.
//   Vertical:   fillOrigin 0 = from the bottom edge, 1 = from the top edge.
//   Radial360:  fillOrigin 0 = bottom, 1 = right, 2 = top, 3 = left; the sweep starts at that
//               side's midpoint and turns clockwise or counter-clockwise (as seen on screen).
enum class FillMethod { None, Horizontal, Vertical, Radial360 };

// Where a label's text sits inside its rectangle.
enum class TextAlign {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight
};

// 0 = left, 1 = centre, 2 = right.
inline int HorizontalPart(TextAlign a) { return static_cast<int>(a) % 3; }
// 0 = upper, 1 = middle, 2 = lower.
inline int VerticalPart(TextAlign a) { return static_cast<int>(a) / 3; }

std::string_view FillMethodName(FillMethod m);
// Which way a slider or scroll bar grows from its 0 end.
enum class SlideDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
// 0 for the x axis, 1 for y.
inline int SlideAxis(SlideDirection d) {
    return d == SlideDirection::LeftToRight || d == SlideDirection::RightToLeft ? 0 : 1;
}
inline bool SlideReversed(SlideDirection d) {
    return d == SlideDirection::RightToLeft || d == SlideDirection::TopToBottom;
}

bool ParseFillMethod(std::string_view text, FillMethod& out);
std::string_view TextAlignName(TextAlign a);
bool ParseTextAlign(std::string_view text, TextAlign& out);

}  // namespace engine
