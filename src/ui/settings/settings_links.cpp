/*
 * Turns the configured macros into strings; each must be a string literal, since QStringLiteral
 * takes nothing else.
 */
#include "ui/settings/settings_links.h"

namespace orvik::SettingsLinks {

QString documentationURL() { return QStringLiteral(ORVIK_DOCUMENTATION_URL); }
QString websiteURL() { return QStringLiteral(ORVIK_WEBSITE_URL); }
QString websiteLabel() { return QStringLiteral(ORVIK_WEBSITE_LABEL); }
QString supportEmail() { return QStringLiteral(ORVIK_SUPPORT_EMAIL); }

}  // namespace orvik::SettingsLinks
