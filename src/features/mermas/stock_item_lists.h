#pragma once

#include "data/database/watch_handle.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <vector>

namespace brixo {

class RepositoryProviders;

// The items the waste form's picker offers: every product (active or not) and every ingredient, newest
// first, live from their first read for the rest of the run. The picker searches a copy taken when it
// opens.
class StockItemLists : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the application scope")
    Q_PROPERTY(int revision READ revision NOTIFY listsChanged)

public:
    struct Item {
        QString id;
        QString name;
        QString unitText;
    };

    explicit StockItemLists(RepositoryProviders& repositories, QObject* parent = nullptr);

    [[nodiscard]] int revision() const { return m_revision; }
    // "product" or "ingredient"; the first call starts the lists.
    Q_INVOKABLE [[nodiscard]] bool loading(const QString& kind);
    Q_INVOKABLE [[nodiscard]] QString error(const QString& kind);
    // Each {id, name, unitText}.
    Q_INVOKABLE [[nodiscard]] QVariantList items(const QString& kind);
    // The items whose lower-cased name holds the lower-cased text; all for an empty text.
    Q_INVOKABLE [[nodiscard]] static QVariantList search(const QVariantList& items, const QString& text);

signals:
    void listsChanged();

private:
    struct List {
        std::vector<Item> items;
        bool loaded = false;
        QString error;
        WatchHandle watch;
    };
    void start();
    List& listOf(const QString& kind);
    void changed();

    RepositoryProviders& m_repositories;
    List m_products;
    List m_ingredients;
    bool m_started = false;
    int m_revision = 0;
};

} // namespace brixo
