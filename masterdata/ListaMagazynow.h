#pragma once

#include "lists/ListTemplate.h"

// "Lista magazynow": the warehouses (km_maga), edited in place by TEdycjaMagazynuF. It keeps its
// own size, centred on its owner. The stock item editor opens it from its warehouse list.
class TListaMagazynowF : public TListTemplateF {
    Q_OBJECT
public:
    explicit TListaMagazynowF(QWidget* owner = nullptr);

    // The actions' behaviour, callable by tests.
    void Add();
    void Change();
    void Remove();

private:
    void EditRow();
};
