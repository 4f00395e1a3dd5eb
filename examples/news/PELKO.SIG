Mira Kettunen-Nováková
Harbour Street 12 — Flat 3
mira@example.org
Tel. +1 555 0142
