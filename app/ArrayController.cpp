/*
 * Keeps a selection of indexes in step with a list that changes elsewhere. Each reported insertion
 * or removal shifts the stored indexes first and is announced afterwards, so listeners already see
 * the new selection.
 */
#include "ArrayController.h"

namespace qv::app {

void ArrayControllerBase::setSelectionIndexes(const IndexSet& indexes)
{
    IndexSet valid;
    const int n = count();
    for (int i : indexes)
        if (i >= 0 && i < n) valid.insert(i);
    if (valid == selection_) return;
    selection_ = std::move(valid);
    Q_EMIT selectionChanged();
}

void ArrayControllerBase::reloadSelection()
{
    const IndexSet kept = selection_;
    selection_.clear();
    Q_EMIT selectionChanged();
    setSelectionIndexes(kept);
}

void ArrayControllerBase::contentDidInsert(int index)
{
    IndexSet shifted;
    // With 1 and 3 selected, an insertion at 3 gives 1 and 4.
    for (int i : selection_) shifted.insert(i >= index ? i + 1 : i);
    const bool moved = shifted != selection_;
    selection_ = std::move(shifted);
    Q_EMIT inserted(index);
    if (moved) Q_EMIT selectionChanged();
}

void ArrayControllerBase::contentDidRemove(int index)
{
    IndexSet shifted;
    // The removed index drops out: 1, 3 and 4 become 1 and 3 when 3 is removed.
    for (int i : selection_) {
        if (i < index) shifted.insert(i);
        else if (i > index) shifted.insert(i - 1);
    }
    const bool moved = shifted != selection_;
    selection_ = std::move(shifted);
    Q_EMIT removed(index);
    if (moved) Q_EMIT selectionChanged();
}

void ArrayControllerBase::contentDidReset()
{
    const bool had = !selection_.empty();
    selection_.clear();
    Q_EMIT reset();
    if (had) Q_EMIT selectionChanged();
}

}  // namespace qv::app
