#pragma once
#include <nlohmann/json.hpp>

// The board for the headless dump:
//   {"size": N, "built": bool,
//    "cells": a row per board row from the bottom, each cell [status, jewel],
//    "shadows": {"suggest": shown preview squares, "pooled": idle squares, "live": squares shown, preview and
//    clearing overlays}}
// An empty object when the scene has no board.
nlohmann::ordered_json DumpBoard();
