#pragma once

#include "lists/DialogTemplate.h"

// "Automatyczna aktualizacja cennika": asks whether the price list is to be changed to the VAT
// rates of 2011.
class TFZmianaStVat : public TDialogTemplateF {
    Q_OBJECT
public:
    explicit TFZmianaStVat(QWidget* owner = nullptr);
};
