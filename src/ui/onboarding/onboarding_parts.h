#pragma once

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QString>
#include <QWidget>

namespace orvik {

// The pieces the three onboarding steps are built from.
namespace OnboardingParts {

// A text in the given font and colour. Wrapping texts keep their lines centred.
enum class Wrap { none, centredLines };
QLabel* text(const QFont& font, const QColor& color, Wrap wrap = Wrap::none,
             QWidget* parent = nullptr);

// A vertical space of `height` points.
QWidget* space(int height, QWidget* parent = nullptr);

// A symbol centred in a frame `frameWidth` wide (the feature rows' and the access card's
// leading icons).
QWidget* framedSymbol(const QString& symbolName, qreal points, const QColor& color, int frameWidth,
                      QWidget* parent = nullptr);

}  // namespace OnboardingParts

// The welcome and permission steps' icon: a 72-point circle of Palette::accentSoft with the
// symbol at 28 points in Palette::accent centred on it.
class OnboardingStepIcon final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OnboardingStepIcon)

public:
    explicit OnboardingStepIcon(const QString& symbolName, QWidget* parent = nullptr);

    QString symbolName() const { return symbolName_; }
    QSize sizeHint() const override { return {72, 72}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString symbolName_;
};

// A card: a rounded rectangle of Palette::surface with a 1-point Palette::border line just
// inside it, holding a horizontal row.
class OnboardingCard final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OnboardingCard)

public:
    OnboardingCard(qreal cornerRadius, QMargins padding, QWidget* parent = nullptr);

    qreal cornerRadius() const { return cornerRadius_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal cornerRadius_;
};

}  // namespace orvik
