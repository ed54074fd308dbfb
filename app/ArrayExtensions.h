#pragma once

#include <QtGlobal>
#include <iterator>

namespace qv::app {

// The position of the element that a comparison singles out: starting from the first element,
// each later element takes its place when comparing the current one with it answers the
// ordering constant. So among equal elements the first wins. -1 for no elements. The comparison
// answers -1, 0 or 1, as compare: does (-1 when its first argument is the smaller).
template <class Elements, class Compare>
qsizetype indexOfExtremeObjectUsingSelector(const Elements& elements, Compare compare, int orderingConstant)
{
    const qsizetype count = qsizetype(std::size(elements));
    if (count == 0) return -1;
    qsizetype extreme = 0;
    for (qsizetype i = 1; i < count; ++i)
        if (compare(elements[extreme], elements[i]) == orderingConstant) extreme = i;
    return extreme;
}

// The largest element's position (ascending pairs answer -1).
template <class Elements, class Compare>
qsizetype indexOfMaxObjectUsingSelector(const Elements& elements, Compare compare)
{
    return indexOfExtremeObjectUsingSelector(elements, compare, -1);
}

// The smallest element's position (descending pairs answer 1).
template <class Elements, class Compare>
qsizetype indexOfMinObjectUsingSelector(const Elements& elements, Compare compare)
{
    return indexOfExtremeObjectUsingSelector(elements, compare, 1);
}

}  // namespace qv::app
