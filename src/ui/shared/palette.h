#pragma once

#include <QColor>
#include <QList>
#include <QString>

namespace orvik {

// The application's fixed light palette. Several names share a value; each name is
// still its own colour so that a view says which role it paints.
namespace Palette {

inline constexpr QColor windowBackground{233, 238, 246};
inline constexpr QColor surface{248, 250, 252};
inline constexpr QColor popoverBackground{255, 255, 255};
inline constexpr QColor surfaceHover{223, 230, 240};
inline constexpr QColor selectedRowBackground{233, 238, 246};
inline constexpr QColor border{211, 219, 230};
inline constexpr QColor borderStrong{194, 205, 219};
inline constexpr QColor divider{230, 236, 242};
inline constexpr QColor iconForeground{107, 122, 144};
inline constexpr QColor textPrimary{26, 26, 26};
inline constexpr QColor textSecondary{102, 102, 102};
inline constexpr QColor textTertiary{153, 153, 153};
inline constexpr QColor textMuted{138, 138, 134};
inline constexpr QColor onAccent{255, 255, 255};
inline constexpr QColor accent{43, 80, 105};
inline constexpr QColor accentPressed{34, 65, 90};
inline constexpr QColor accentSoft{218, 228, 242};
inline constexpr QColor neutralFill{238, 238, 238};
inline constexpr QColor neutralText{102, 102, 102};
inline constexpr QColor infoFill{208, 232, 255};
inline constexpr QColor infoText{12, 74, 138};
inline constexpr QColor doneFill{218, 228, 242};
inline constexpr QColor doneText{43, 80, 105};
inline constexpr QColor warningFill{255, 244, 214};
inline constexpr QColor warningText{122, 90, 0};
inline constexpr QColor errorFill{255, 214, 214};
inline constexpr QColor errorText{138, 12, 12};
inline constexpr QColor success{40, 200, 64};

struct NamedColor {
    QString name;
    QColor color;
};

// Every colour with its name, in the order above (for the gallery and its checks).
QList<NamedColor> all();

}  // namespace Palette
}  // namespace orvik
