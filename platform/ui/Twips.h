#pragma once
// Window places and sizes in twips, 15 to a pixel, and a helper that makes a named control.

#include <QRect>
#include <QString>
#include <QWidget>

#include <cmath>

namespace ui {

constexpr int kTwipsPerPixel = 15;

constexpr int twipsToPixels(int twips) {
    // Rounds to the nearest pixel, halves away from zero.
    return twips >= 0 ? (twips + kTwipsPerPixel / 2) / kTwipsPerPixel : -((-twips + kTwipsPerPixel / 2) / kTwipsPerPixel);
}
constexpr int pixelsToTwips(int pixels) { return pixels * kTwipsPerPixel; }

struct TwipsRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    QRect toPixels() const { return {twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height)}; }
};

// Creates a control owned by parent, named once (objectName), placed from twips.
template <typename T, typename... Args>
T* make(QWidget* parent, const QString& name, TwipsRect place, Args&&... args) {
    T* w = new T(std::forward<Args>(args)..., parent);
    w->setObjectName(name);
    w->setGeometry(place.toPixels());
    return w;
}

}  // namespace ui
