// The candidate line of the PinYin keyboard (and EN's empty one).
#pragma once
#include "ime/soft_keyboards.h"

// Cells over the words of the candidate text, where one drawing of the
// whole text puts them.
void LayoutCandidates(CandidateViewWindow* view, HWND window);
void ClearCandidates(CandidateViewWindow* view);
// The cell under the point, -1 when none.
int HitTestCandidate(const CandidateViewWindow* view, int x, int y);
bool InCandidateLine(const CandidateViewWindow* view, int x, int y);

// Searches the key buffer from the first candidate with the current search.
void NewCandidateSearch(CandidateViewWindow* view, HWND window);
void NextCandidatePage(CandidateViewWindow* view, HWND window);
void PreviousCandidatePage(CandidateViewWindow* view, HWND window);
void RedrawCandidates(CandidateViewWindow* view, HWND window);
