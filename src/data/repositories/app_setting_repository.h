#pragma once

#include "data/repositories/watch_stream.h"

#include <QCoroTask>
#include <QMap>
#include <QString>

namespace brixo {

// Installation settings, key to text.
class AppSettingRepository {
public:
    virtual ~AppSettingRepository() = default;
    [[nodiscard]] virtual WatchStream<QMap<QString, QString>> watchAll() = 0;
    // Inserts the setting or replaces its value.
    [[nodiscard]] virtual QCoro::Task<> set(QString key, QString value) = 0;
    [[nodiscard]] virtual QCoro::Task<> remove(QString key) = 0;
};

} // namespace brixo
