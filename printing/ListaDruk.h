#pragma once

#include "lists/ListTemplate.h"

// "Lista wzorców wydruku": the document templates of km_druk, edited as text; also the chooser
// of a document definition's template.
class TListaDrukF : public TListTemplateF {
    Q_OBJECT
public:
    explicit TListaDrukF(QWidget* owner = nullptr);

    // In selection mode: the template to pre-select, and after OK the chosen one.
    int TemplateId = 0;

    void Dopisz();
    void Popraw();
    void Usun();

protected:
    int PreselectedId() const override { return TemplateId; }
    void StoreChosenId(int id) override { TemplateId = id; }

private:
    // Runs the editor over the current insert or edit and posts its text.
    void EditCurrent();
};
