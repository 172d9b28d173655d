/*
 * Pairs the palette's colour constants with their identifiers as text, so that code can walk the
 * palette by name.
 */
#include "ui/shared/palette.h"

namespace orvik::Palette {

// Nothing ties this list to the constants in the header: a colour added there appears here only
// once it gets its own line, in the same position. Values repeat, for example accent and doneText
// are both (43, 80, 105), so an entry is identified by its name and not by its colour. Each call
// builds a new list.
QList<NamedColor> all() {
    return {
        {QStringLiteral("windowBackground"), windowBackground},
        {QStringLiteral("surface"), surface},
        {QStringLiteral("popoverBackground"), popoverBackground},
        {QStringLiteral("surfaceHover"), surfaceHover},
        {QStringLiteral("selectedRowBackground"), selectedRowBackground},
        {QStringLiteral("border"), border},
        {QStringLiteral("borderStrong"), borderStrong},
        {QStringLiteral("divider"), divider},
        {QStringLiteral("iconForeground"), iconForeground},
        {QStringLiteral("textPrimary"), textPrimary},
        {QStringLiteral("textSecondary"), textSecondary},
        {QStringLiteral("textTertiary"), textTertiary},
        {QStringLiteral("textMuted"), textMuted},
        {QStringLiteral("onAccent"), onAccent},
        {QStringLiteral("accent"), accent},
        {QStringLiteral("accentPressed"), accentPressed},
        {QStringLiteral("accentSoft"), accentSoft},
        {QStringLiteral("neutralFill"), neutralFill},
        {QStringLiteral("neutralText"), neutralText},
        {QStringLiteral("infoFill"), infoFill},
        {QStringLiteral("infoText"), infoText},
        {QStringLiteral("doneFill"), doneFill},
        {QStringLiteral("doneText"), doneText},
        {QStringLiteral("warningFill"), warningFill},
        {QStringLiteral("warningText"), warningText},
        {QStringLiteral("errorFill"), errorFill},
        {QStringLiteral("errorText"), errorText},
        {QStringLiteral("success"), success},
    };
}

}  // namespace orvik::Palette
