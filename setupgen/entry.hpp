// One catalogue entry: six keyword = value lines for a kept setup.
#pragma once

// Writes the entry of one setup to standard output. name is the seven-character
// setup name; frequencies are in MHz, syn1 and syn3 in GHz. A failed write ends
// the run with a diagnostic.
void write_entry(const char name[7], float rflow, float rfhigh, float lo1, float syn1, float syn3,
                 float if1low, float if1high);
