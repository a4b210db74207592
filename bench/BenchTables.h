#pragma once
// Each benchmark family registers itself and prints its table after the run.
void RegisterCompositorBenchmarks();
void PrintCompositorTable();
void RegisterMapBenchmarks();
void PrintMapTable();
void RegisterMapSceneBenchmarks();
void PrintMapSceneTable();
void RegisterScriptBenchmarks();
void PrintScriptTable();
// Runs the engine waiting in GetKey, Delay and MapEngine and prints the
// share of one core each used.
void RunIdleChecks();
