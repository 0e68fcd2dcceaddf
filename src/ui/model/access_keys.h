#pragma once
// Access keys of a dialog's captions: Alt and the underlined letter reach the control (a label
// hands on to the field after it). The language documents hold plain captions, so the keys are
// chosen when the dialog is built.
#include <string>
#include <vector>

namespace kelvane {

// The captions with one access key each where a letter is free: the first letter of a word
// that no earlier caption (nor `taken`) uses, else any free letter or digit, else none. A
// caption's own "&" shows as itself (doubled). Letters compare without case.
std::vector<std::wstring> WithAccessKeys(const std::vector<std::wstring>& captions, const std::wstring& taken = L"");

// The caption as it shows: without the access key's marker ("&&" shows one "&").
std::wstring WithoutAccessKey(const std::wstring& caption);

}  // namespace kelvane
