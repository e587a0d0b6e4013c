#include "features/demo_data/demo_data_config.h"

namespace brixo {

DemoDataConfig applicationDemoDataConfig() {
    return DemoDataConfig{
        .staffPassword = qEnvironmentVariable("BRIXO_DEMO_PASSWORD", QStringLiteral("2580")),
        .endpoints = {.avatars = QUrl(QStringLiteral("https://i.pravatar.cc")),
                      .ingredientImages = QUrl(QStringLiteral("https://img.spoonacular.com")),
                      .media = QUrl(QStringLiteral("https://commons.wikimedia.org")),
                      .encyclopedia = QUrl(QStringLiteral("https://en.wikipedia.org"))},
        .downloadPhotos = true,
    };
}

} // namespace brixo
