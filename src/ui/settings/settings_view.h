#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "ui/settings/settings_pane.h"

namespace orvik {

class APIKeyStore;
class SheetCloseButton;
class SettingsSidebarRow;
class TemplateStore;

// The settings window, the content of the settings sheet: 800 × 720 (less where the screen
// is smaller; the pane scrolls), a sidebar of six tabs and the Documentation link, the selected
// tab's pane beside it and a round close button ("Done") in the top-right corner. The selected tab
// lives only in the setting "settingsSelectedTab", so the window reopens on the tab last shown, and
// other views open it on a tab by writing that setting first.
class SettingsView final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SettingsView)

public:
    static constexpr int kWidth = 800;
    static constexpr int kHeight = 720;
    static constexpr int kSidebarWidth = 200;

    // The tab ids, in sidebar order.
    static const QStringList& tabIDs();

    // On the shared template and key stores.
    explicit SettingsView(QWidget* parent = nullptr);
    SettingsView(TemplateStore& templates, APIKeyStore& keys, QWidget* parent = nullptr);

    // The stored tab id (any text; an unknown one shows the Language pane).
    QString selectedTab() const;
    // A sidebar row's action: stores the id.
    void selectTab(const QString& id);
    // Opens the documentation address; the sheet stays.
    static void openDocumentation();

    // The pane shown now.
    SettingsPane* detail() const { return detail_; }
    // The sidebar's tab rows in order, then the Documentation row.
    QList<SettingsSidebarRow*> tabRows() const { return tabRows_; }
    SettingsSidebarRow* documentationRow() const { return documentation_; }
    SheetCloseButton* closeButton() const { return close_; }

    QSize sizeHint() const override { return {kWidth, kHeight}; }

signals:
    // The close button: the presenter dismisses the sheet.
    void dismissRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;
    // Tab follows the page: the sidebar (entered on the tab shown), the pane top to
    // bottom, then Documentation and Done. Up and Down move between the tabs.
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void retranslate();
    void showTab();
    SettingsPane* makePane(const QString& id);

    TemplateStore& templates_;
    APIKeyStore& keys_;
    QList<SettingsSidebarRow*> tabRows_;
    SettingsSidebarRow* documentation_;
    QWidget* detailArea_;
    QPointer<SettingsPane> detail_;
    QString shownTab_;
    SheetCloseButton* close_;
};

}  // namespace orvik
