// Prints the procedural fingerprint table, one "what<TAB>digest" line each, for a test to
// hold against the same table made by another build of the library.
#include <iostream>

#include "content_procedural/fingerprints.h"

int main() {
  for (const testsupport::Fingerprint& f : testsupport::ProceduralFingerprints())
    std::cout << f.what << '\t' << f.digest << '\n';
  return 0;
}
