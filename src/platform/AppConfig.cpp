/*
 * Keeps the one settings object that callers share, made on first use.
 */
#include "AppConfig.h"

namespace platform {

AppConfig& appConfig() {
    static AppConfig config;
    return config;
}

}  // namespace platform
