// A polygon needs at least three points.
「10,10
20,20」の多角形。
