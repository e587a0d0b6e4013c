#pragma once

#include "data/models/payment_method_model.h"
#include "data/providers/stream_value.h"

#include <QObject>
#include <vector>

namespace brixo {

class RepositoryProviders;

// Every payment method and the active ones, both by sort order, as the screens read them. Each stream
// starts at its first read and is kept for the run; the repository is this PC's own in every mode.
class PaymentMethodStreams : public QObject {
    Q_OBJECT

public:
    explicit PaymentMethodStreams(RepositoryProviders& repositories, QObject* parent = nullptr);

    [[nodiscard]] const std::vector<PaymentMethodModel>& all();
    [[nodiscard]] const std::vector<PaymentMethodModel>& active();
    [[nodiscard]] bool allLoaded() const { return m_all.loaded; }
    [[nodiscard]] QString allError() const { return m_all.error; }
    [[nodiscard]] bool activeLoaded() const { return m_active.loaded; }
    [[nodiscard]] QString activeError() const { return m_active.error; }

signals:
    void allChanged();
    void activeChanged();

private:
    RepositoryProviders& m_repositories;
    StreamValue<std::vector<PaymentMethodModel>> m_all;
    StreamValue<std::vector<PaymentMethodModel>> m_active;
    bool m_allStarted = false;
    bool m_activeStarted = false;
};

} // namespace brixo
