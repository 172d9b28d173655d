#pragma once

#include <QString>
#include <exception>
#include <string>

namespace orvik {

// Base of every error the system throws: it carries the text shown to the user.
class Error : public std::exception {
public:
    explicit Error(QString description = {}) : description_(std::move(description)) {}

    // The message for the user, already in the interface language.
    virtual QString localizedDescription() const { return description_; }

    const char* what() const noexcept override {
        what_ = localizedDescription().toStdString();
        return what_.c_str();
    }

private:
    QString description_;
    mutable std::string what_;
};

}  // namespace orvik
