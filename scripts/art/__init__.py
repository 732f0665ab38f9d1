"""Modules of scripts/make-art.py: PNG output, drawing helpers, the pictures and the packer."""
