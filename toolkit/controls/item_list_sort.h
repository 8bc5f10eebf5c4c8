// The list model's reference sort, kept beside the fast one so the two can
// be compared.
#pragma once
#include "lumgui/item_list.h"

// mglist_sort_items by insertion, one item at a time.
int mglist_insertion_sort_items(ItemList* list, void* compare, int mode);
