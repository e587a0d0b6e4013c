#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace brixo {

class CatalogueCommands;

// The delete buttons of the catalogue grids. A refusal or failure reaches the user through the
// notifications the commands publish; the grid keeps its list either way.
class CatalogueItemActions : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the application scope")

public:
    explicit CatalogueItemActions(CatalogueCommands& commands, QObject* parent = nullptr);

    Q_INVOKABLE void deleteProduct(const QString& id);
    Q_INVOKABLE void deleteIngredient(const QString& id);

signals:
    // A delete ended; `deleted` is false when it was refused or failed.
    void deleteFinished(const QString& id, bool deleted);

private:
    CatalogueCommands& m_commands;
};

} // namespace brixo
