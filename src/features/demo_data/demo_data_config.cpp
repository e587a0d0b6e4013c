#include "features/demo_data/demo_data_config.h"

namespace brixo {

namespace {

// BRIXO_DEMO_PHOTO_URL points all four services at one other server (a test's, on this machine).
QUrl endpoint(const char* address) {
    return QUrl(qEnvironmentVariable("BRIXO_DEMO_PHOTO_URL", QString::fromLatin1(address)));
}

} // namespace

DemoDataConfig applicationDemoDataConfig() {
    return DemoDataConfig{
        .staffPassword = qEnvironmentVariable("BRIXO_DEMO_PASSWORD", QStringLiteral("2580")),
        .endpoints = {.avatars = endpoint("https://i.pravatar.cc"),
                      .ingredientImages = endpoint("https://img.spoonacular.com"),
                      .media = endpoint("https://commons.wikimedia.org"),
                      .encyclopedia = endpoint("https://en.wikipedia.org")},
        .downloadPhotos = qEnvironmentVariable("BRIXO_DEMO_PHOTOS") != QLatin1String("0"),
    };
}

} // namespace brixo
