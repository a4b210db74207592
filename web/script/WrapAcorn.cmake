# Wraps Debian's acorn (a UMD module) so that it defines one name of the
# runtime's, TalvexAcorn, and nothing on the global object.
file(READ ${IN} source)
file(WRITE ${OUT} "var TalvexAcorn = (function () {\nvar exports = {}, module = {exports: exports};\n"
                  "${source}\nreturn exports;\n})();\n")
