#include "data/RecordWalk.h"

#include "data/Dataset.h"

void ForEachRecord(Dataset& dataset, const std::function<void()>& visit) {
    dataset.DisableControls();
    struct Restore {
        Dataset& dataset;
        Dataset::Bookmark bookmark;
        ~Restore() {
            dataset.GotoBookmark(bookmark);
            dataset.EnableControls();
        }
    } restore{dataset, dataset.GetBookmark()};
    for (dataset.First(); !dataset.Eof(); dataset.Next())
        visit();
}
