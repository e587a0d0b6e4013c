#pragma once

#include "core/components/currency_view_model.h"
#include "data/models/payment_method_model.h"
#include "data/providers/currency_state.h"
#include "data/providers/repository_providers.h"
#include "data/providers/stream_value.h"
#include "features/pos/payment_calculator.h"

#include <QObject>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <vector>

namespace brixo {

// The state of one payment dialog: the active methods and the currencies it offers, the cashier's choices
// and entries, and the figures computed from them. Created when the dialog opens; confirms at most once.
class PaymentDialogModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double total READ total WRITE setTotal NOTIFY changed)
    Q_PROPERTY(brixo::CurrencyState* currencySource READ currencySource WRITE setCurrencySource NOTIFY
                   sourcesChanged)
    Q_PROPERTY(brixo::RepositoryProviders* repositories READ repositories WRITE setRepositories NOTIFY
                   sourcesChanged)
    Q_PROPERTY(State state READ state NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(QString baseCode READ baseCode NOTIFY changed)
    Q_PROPERTY(QVariantList methods READ methods NOTIFY changed)
    Q_PROPERTY(QVariantList currencies READ currencyEntries NOTIFY changed)
    Q_PROPERTY(int methodIndex READ methodIndex WRITE chooseMethod NOTIFY changed)
    Q_PROPERTY(int currencyIndex READ currencyIndex WRITE chooseCurrency NOTIFY changed)
    Q_PROPERTY(bool requiresEvidence READ requiresEvidence NOTIFY changed)
    Q_PROPERTY(QString amountText READ amountText WRITE setAmountText NOTIFY amountTextChanged)
    Q_PROPERTY(QString evidenceText READ evidenceText WRITE setEvidenceText NOTIFY changed)
    Q_PROPERTY(double paid READ paid NOTIFY changed)
    Q_PROPERTY(double change READ change NOTIFY changed)
    Q_PROPERTY(bool canConfirm READ canConfirm NOTIFY changed)
    Q_PROPERTY(bool changeShown READ isChangeShown NOTIFY changed)
    Q_PROPERTY(QString currencyCode READ currencyCode NOTIFY changed)
    Q_PROPERTY(QString currencySymbol READ currencySymbol NOTIFY changed)
    Q_PROPERTY(QString totalInCurrencyText READ totalInCurrencyText NOTIFY changed)
    Q_PROPERTY(QString exactAmountLabel READ exactAmountLabel NOTIFY changed)
    Q_PROPERTY(bool hasOtherCurrencies READ hasOtherCurrencies NOTIFY changed)
    Q_PROPERTY(QStringList totalEquivalents READ totalEquivalents NOTIFY changed)
    Q_PROPERTY(QStringList changeEquivalents READ changeEquivalents NOTIFY changed)
    Q_PROPERTY(bool processing READ processing NOTIFY changed)
    Q_PROPERTY(bool confirmEnabled READ confirmEnabled NOTIFY changed)

public:
    enum State { Loading, Failed, InvalidRate, Form };
    Q_ENUM(State)

    explicit PaymentDialogModel(QObject* parent = nullptr);

    [[nodiscard]] double total() const { return m_total; }
    void setTotal(double total);
    [[nodiscard]] CurrencyState* currencySource() const { return m_currencySource; }
    void setCurrencySource(CurrencyState* source);
    [[nodiscard]] RepositoryProviders* repositories() const { return m_repositories; }
    void setRepositories(RepositoryProviders* repositories);

    // The lists as their sources deliver them (also for tests without sources); a failure replaces the form.
    void setCurrencies(QList<CurrencyViewModel> currencies);
    void setMethods(std::vector<PaymentMethodModel> methods);
    void setFailure(const QString& error);

    [[nodiscard]] State state() const;
    [[nodiscard]] QString errorText() const { return m_error; }
    [[nodiscard]] QString baseCode() const;
    [[nodiscard]] QVariantList methods() const;
    [[nodiscard]] QVariantList currencyEntries() const;
    [[nodiscard]] int methodIndex() const;
    [[nodiscard]] int currencyIndex() const;
    // A choice by hand: the dialog then has unsaved changes (chosenByHand).
    void chooseMethod(int index);
    void chooseCurrency(int index);
    [[nodiscard]] bool requiresEvidence() const;
    [[nodiscard]] QString amountText() const { return m_amountText; }
    // Keeps the filtered text; amountTextChanged follows every call so that the field shows what was kept.
    void setAmountText(const QString& text);
    [[nodiscard]] QString evidenceText() const { return m_evidenceText; }
    void setEvidenceText(const QString& text);

    [[nodiscard]] PaymentInput input() const;
    [[nodiscard]] double paid() const { return calculatePayment(input()).paid; }
    [[nodiscard]] double change() const { return calculatePayment(input()).change; }
    [[nodiscard]] bool canConfirm() const { return calculatePayment(input()).canConfirm; }
    [[nodiscard]] bool isChangeShown() const { return changeShown(change()); }
    [[nodiscard]] QString currencyCode() const;
    [[nodiscard]] QString currencySymbol() const;
    // The formatted total in the chosen currency, for "Total to pay in <code>: <amount>".
    [[nodiscard]] QString totalInCurrencyText() const;
    [[nodiscard]] QString exactAmountLabel() const;
    [[nodiscard]] bool hasOtherCurrencies() const;
    [[nodiscard]] QStringList totalEquivalents() const;
    [[nodiscard]] QStringList changeEquivalents() const;
    [[nodiscard]] bool processing() const { return m_processing; }
    // Never without an active method: there would be none to pay with.
    [[nodiscard]] bool confirmEnabled() const;

    // Writes the total in the chosen currency with two decimals into the amount field.
    Q_INVOKABLE void writeExactAmount();
    // Locks the dialog and emits confirmed once; later calls do nothing and answer false.
    Q_INVOKABLE bool confirm();

signals:
    void changed();
    void sourcesChanged();
    void amountTextChanged();
    void chosenByHand();
    // method, amountPaid, change, evidence, currencyId, exchangeRate (absent optionals as undefined).
    void confirmed(const QVariantMap& payment);

private:
    [[nodiscard]] const PaymentMethodModel* selectedMethod() const;
    [[nodiscard]] std::optional<CurrencyViewModel> baseCurrency() const;
    [[nodiscard]] double rate() const { return m_currency ? m_currency->exchangeRate : 1.0; }
    [[nodiscard]] bool isBase() const { return m_currency ? m_currency->isBase : true; }
    [[nodiscard]] QStringList equivalents(double amount) const;
    void pickDefaults();
    void followCurrencies();
    void followMethods();

    double m_total = 0;
    CurrencyState* m_currencySource = nullptr;
    RepositoryProviders* m_repositories = nullptr;
    QList<CurrencyViewModel> m_currencies;
    std::vector<PaymentMethodModel> m_methods;
    bool m_currenciesLoaded = false;
    bool m_methodsLoaded = false;
    QString m_error;
    StreamValue<std::vector<PaymentMethodModel>> m_methodStream;
    std::optional<QString> m_methodId;
    std::optional<CurrencyViewModel> m_currency;
    QString m_amountText;
    QString m_evidenceText;
    bool m_processing = false;
};

} // namespace brixo
