#pragma once

#include <QString>
#include <QStringView>
#include <QWidget>
#include <optional>

class QLabel;

namespace orvik {

class APIKeyStore;
class FormTextField;
class StyledButton;

// The sheet that stores, replaces or removes the user's own API key for the model
// provider. The key goes to the keychain item of the API key and nowhere else: the field
// masks it, the stored key is never read back into it, and it is not kept once the sheet
// closes. `APIKeyStore::hasKey` follows every save and removal.
class ProviderKeySheet final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProviderKeySheet)

public:
    static constexpr int kWidth = 440;

    explicit ProviderKeySheet(QWidget* parent = nullptr);
    explicit ProviderKeySheet(APIKeyStore& keyStore, QWidget* parent = nullptr);
    ~ProviderKeySheet() override;

    // `input` without white space at either end: spaces, tabs and the like, and line
    // breaks too (a key pasted with the line it was copied from would otherwise be stored
    // with a line break and fail on every request); the inside is left as it is.
    static QString trimmedKey(QStringView input);

    // "Save": stores the trimmed key and closes; a keychain that refuses or cannot be
    // reached leaves the sheet open with the key typed, and says so with its reason.
    void saveKey();
    // "Remove Key": deletes the item and closes; a failed removal leaves the sheet open
    // and says so, the key still counted as stored.
    void removeKey();

    QLabel* title() const { return title_; }
    QLabel* subtitle() const { return subtitle_; }
    FormTextField* keyField() const { return field_; }
    StyledButton* removeButton() const { return remove_; }
    StyledButton* cancelButton() const { return cancel_; }
    StyledButton* saveButton() const { return save_; }
    // The failure's message and, beneath it, the keychain's reason; hidden until one fails.
    QLabel* failureLabel() const { return failure_; }
    QLabel* failureReasonLabel() const { return failureReason_; }

    QSize sizeHint() const override;

signals:
    void dismissRequested();

private:
    enum class Failure { save, remove };

    void retranslate();
    void updateSave();
    void showFailure(std::optional<Failure> failure, const QString& reason = {});

    APIKeyStore& keyStore_;
    QLabel* title_;
    QLabel* subtitle_;
    FormTextField* field_;
    QLabel* failure_;
    QLabel* failureReason_;
    std::optional<Failure> shownFailure_;
    StyledButton* remove_;
    StyledButton* cancel_;
    StyledButton* save_;
};

}  // namespace orvik
