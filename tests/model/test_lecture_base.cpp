// Tests placeholder replaced below.
