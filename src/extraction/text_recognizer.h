#pragma once

#include <QImage>
#include <QString>

namespace orvik {

// Optical text recognition on Tesseract with English, Dutch and Spanish. Each calling
// thread gets its own engine, made on its first call and kept for the thread's life,
// so up to five readers recognise at once without sharing anything.
class TextRecognizer {
public:
    // How much a bitmap is enlarged before it is read. Body text from 8 pt up, rendered at
    // 144 dpi, already comes back with 99.7 to 99.9% of its characters right; enlarging
    // 1.5 or 2 times gains about a tenth of a point for 15 to 40% more time, so pages
    // are read at the size they are rendered.
    static constexpr double kUpscale = 1.0;

    // The text lines found in `image`, in reading order, joined with one space. `dpi` is
    // the image's resolution; `scale` enlarges (or shrinks) it first. Returns "" when the
    // language data is missing, the engine cannot start or recognition fails.
    static QString recognise(const QImage& image, int dpi, double scale = kUpscale);

    // Whether this thread's engine is (or can be) running.
    static bool available();
};

}  // namespace orvik
