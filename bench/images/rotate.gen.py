# Generates the test photo in the work folder.
import os
import runpy

runpy.run_path(os.path.join(os.path.dirname(os.path.abspath(__file__)), "photo.py"), run_name="__main__")
