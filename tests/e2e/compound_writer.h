// A small compound file (the container of legacy Office files and of
// password-protected decks) holding streams of the given names and no data:
// enough for a reader that tells such files apart by their streams.
#pragma once

#include <string>
#include <vector>

std::string BuildCompoundFile(const std::vector<std::string>& streamNames);
