#pragma once
// Creates the five game services in their fixed order (profile, level flow,
// particles, settings, transitions) and initialises them in the same order;
// Core::UnInitServices ends them.
void CreateGameServices();
