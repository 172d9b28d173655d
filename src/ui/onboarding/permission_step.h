#pragma once

#include <QAbstractButton>
#include <QLabel>
#include <QWidget>

namespace orvik {

class FinderAccessSource;

// The second onboarding step: the permission to control Finder. Its card shows "Granted"
// once the permission is there, else a "Grant access" button that asks for it. "Continue"
// goes on either way.
class PermissionStep final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PermissionStep)
    Q_PROPERTY(bool granted READ isGranted NOTIFY grantedChanged)

public:
    explicit PermissionStep(FinderAccessSource& finder, QWidget* parent = nullptr);

    bool isGranted() const { return granted_; }

    QLabel* title() const { return title_; }
    QWidget* accessCard() const { return card_; }
    // Shown while the permission is missing.
    QAbstractButton* grantAccessButton() const { return grantAccess_; }
    // The "Granted" mark, shown once it is there.
    QWidget* grantedMark() const { return grantedMark_; }
    QAbstractButton* continueButton() const { return continue_; }

    // Asks for the permission; the answer updates the card when it comes.
    void requestAccess();

signals:
    void continueRequested();
    void grantedChanged(bool granted);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void setGranted(bool granted);
    void checkSilently();

    FinderAccessSource& finder_;
    bool granted_ = false;
    QLabel* title_;
    QWidget* card_;
    QAbstractButton* grantAccess_;
    QWidget* grantedMark_;
    QAbstractButton* continue_;
};

}  // namespace orvik
