#pragma once

#include <QByteArray>
#include <QIcon>
#include <QImage>

namespace orvik {

// The application's icon: the brand mark, drawn from its vector shapes at any size. The
// installed icon files and the window's icon both come from here.
namespace AppIcon {

// The edge lengths installed as PNG files.
inline constexpr int kPixelSizes[] = {16, 22, 24, 32, 48, 64, 128, 256, 512};

QImage image(int size);
// The mark as an SVG document of 100 × 100 units.
QByteArray svg();
QIcon icon();

}  // namespace AppIcon
}  // namespace orvik
