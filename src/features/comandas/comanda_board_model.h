#pragma once

#include "data/database/watch_handle.h"
#include "data/records/area.h"
#include "features/comandas/board_grouping.h"
#include "features/comandas/comanda_card_list_model.h"
#include "features/comandas/keyed_list_model.h"

#include <QCoroTask>
#include <QHash>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>

namespace brixo {

class AreaCommands;
class AuthSession;
class ComandaCommands;
class ComandaService;
class ComandasFilterNotifier;
class NotificationCenter;
class RepositoryProviders;
class WorkingTurnSource;

struct BoardGroupRow {
    Area area;
    std::shared_ptr<ComandaCardListModel> cards;
};

// The comanda board for the run of the application: the comandas of the open turn that the signed-in
// user may see, one row per area (by name), each with its cards. A new list from the database changes
// the rows and cards in place, so unchanged cards keep their delegates. The stream is built again when
// the user, the open turn, the areas, the filter or the operation mode change.
class ComandaBoardModel : public KeyedListModel<BoardGroupRow> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The board lives in the application scope")
    Q_PROPERTY(brixo::ComandasFilterNotifier* filter READ filter CONSTANT)
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY stateChanged)
    Q_PROPERTY(bool empty READ empty NOTIFY stateChanged)
    Q_PROPERTY(bool showFilterBar READ showFilterBar NOTIFY viewerChanged)
    Q_PROPERTY(bool showAreaSelector READ showAreaSelector NOTIFY viewerChanged)
    Q_PROPERTY(bool reorderMode READ reorderMode NOTIFY viewerChanged)
    Q_PROPERTY(QVariantList areaChoices READ areaChoices NOTIFY areaChoicesChanged)
    Q_PROPERTY(bool areasLoading READ areasLoading NOTIFY areaChoicesChanged)

public:
    enum Role { AreaIdRole = Qt::UserRole, AreaNameRole, CardsRole };

    struct Dependencies {
        RepositoryProviders& repositories;
        AuthSession& auth;
        WorkingTurnSource& turns;
        ComandasFilterNotifier& filter;
        ComandaService& service;
        ComandaCommands& commands;
        NotificationCenter& notifications;
        AreaCommands& areaCommands;
    };

    explicit ComandaBoardModel(Dependencies dependencies, QObject* parent = nullptr);
    ~ComandaBoardModel() override;

    [[nodiscard]] ComandasFilterNotifier* filter() const { return &m_deps.filter; }
    [[nodiscard]] bool loading() const { return m_loading; }
    [[nodiscard]] QString errorText() const { return m_errorText; }
    [[nodiscard]] bool empty() const { return !m_loading && m_errorText.isEmpty() && rowCount() == 0; }
    [[nodiscard]] bool showFilterBar() const;
    [[nodiscard]] bool showAreaSelector() const;
    [[nodiscard]] bool reorderMode() const;
    [[nodiscard]] QVariantList areaChoices() const;
    [[nodiscard]] bool areasLoading() const { return m_areasLoading; }
    [[nodiscard]] ComandaCardListModel* cardsOf(const QString& areaId) const;

    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    // The card's next step; a failure reaches the notification center.
    Q_INVOKABLE void advance(const QString& comandaId, int status);
    // False while the reason is blank (the dialog stays open); otherwise the trimmed reason is sent.
    Q_INVOKABLE bool cancel(const QString& comandaId, const QString& reason);
    // A drop in an area's section; a drop on its own place sends nothing.
    Q_INVOKABLE void reorder(const QString& areaId, int from, int to);

signals:
    void stateChanged();
    void viewerChanged();
    void areaChoicesChanged();
    // Each list of the database is on the board, changed or not.
    void refreshed();

protected:
    [[nodiscard]] QString keyOf(const BoardGroupRow& row) const override { return row.area.id; }
    [[nodiscard]] bool sameContent(const BoardGroupRow& a, const BoardGroupRow& b) const override {
        return a.area == b.area;
    }

private:
    void rebuild();
    void subscribeComandas();
    void showEntries(std::vector<BoardEntry> entries);
    void setState(bool loading, QString errorText);
    void failed(std::exception_ptr error);
    void loadAreaChoices();
    static QCoro::Task<> openTurnThenAreas(QPointer<ComandaBoardModel> self, int generation);
    static QCoro::Task<> loadChoicesInto(QPointer<ComandaBoardModel> self, int generation);

    Dependencies m_deps;
    WatchHandle m_areasWatch;
    WatchHandle m_comandasWatch;
    std::optional<QString> m_turnId;
    std::vector<Area> m_areas;
    std::vector<Area> m_areaChoices;
    int m_generation = 0;
    int m_choicesGeneration = 0;
    bool m_loading = true;
    bool m_areasLoading = true;
    QString m_errorText;
};

} // namespace brixo
