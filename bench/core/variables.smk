' The script is written by variables.gen.py.
