#pragma once

#include <QString>
#include <QUrl>

namespace brixo {

// The four picture services: each a scheme, host and port to which the request's path is added.
struct PhotoEndpoints {
    QUrl avatars;          // "/300?img=" + 1..70
    QUrl ingredientImages; // "/ingredients_250x250/" + slug + ".jpg"
    QUrl media;            // "/wiki/Special:FilePath/" + file + "?width=400"
    QUrl encyclopedia;     // "/w/api.php?..."
};

struct DemoDataConfig {
    // The one password of the demo staff.
    QString staffPassword;
    PhotoEndpoints endpoints;
    bool downloadPhotos = true;
};

// The application's values: photos on, the public services. BRIXO_DEMO_PASSWORD sets another staff
// password, BRIXO_DEMO_PHOTO_URL one server for all four services, BRIXO_DEMO_PHOTOS=0 switches photos off.
[[nodiscard]] DemoDataConfig applicationDemoDataConfig();

} // namespace brixo
