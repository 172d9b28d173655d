#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <variant>

namespace orvik {

// What a file says to the model: cleaned text, or a reduced JPEG with optional photo
// metadata.
class FileContent {
public:
    struct Text {
        QString text;
        bool operator==(const Text&) const = default;
    };
    struct Image {
        QByteArray data;
        QString mimeType;  // always "image/jpeg"
        std::optional<QString> metadata;
        bool operator==(const Image&) const = default;
    };

    static FileContent text(QString text) { return FileContent(Text{std::move(text)}); }
    static FileContent image(QByteArray data, QString mimeType, std::optional<QString> metadata) {
        return FileContent(Image{std::move(data), std::move(mimeType), std::move(metadata)});
    }

    bool isText() const { return std::holds_alternative<Text>(value_); }
    bool isImage() const { return std::holds_alternative<Image>(value_); }
    // Only valid for the matching case.
    const Text& asText() const { return std::get<Text>(value_); }
    const Image& asImage() const { return std::get<Image>(value_); }

    bool operator==(const FileContent&) const = default;

private:
    explicit FileContent(std::variant<Text, Image> value) : value_(std::move(value)) {}
    std::variant<Text, Image> value_;
};

}  // namespace orvik
