/*
 * Forwards the onboarding's permission check and request to FinderPermission through one shared
 * object.
 */
#include "ui/onboarding/finder_access_source.h"

namespace orvik {
namespace {

class SystemFinderAccess final : public FinderAccessSource {
public:
    FinderPermission::Status check() override {
        return FinderPermission::determine(FinderPermission::Prompt::never);
    }
    void request(std::function<void(FinderPermission::Status)> done) override {
        FinderPermission::request(std::move(done));
    }
};

}  // namespace

FinderAccessSource& FinderAccessSource::system() {
    // Made on the first call and kept until the program exits, so callers may hold the reference.
    static SystemFinderAccess source;
    return source;
}

}  // namespace orvik
