# Cuts a piece out of a screenshot and enlarges it, pixel for pixel, to show edges up close:
#   python3 docs/screen/edges_crop.py SHOT.png OUT.png X Y WIDTH HEIGHT ZOOM
# (reads the PNG through `convert FILE.png ppm:-`).
import subprocess, sys, zlib, struct
def load(p):
    d=subprocess.run(['convert',p,'ppm:-'],capture_output=True).stdout
    parts=d.split(b'\n',3)  # P6, w h, max, data  (assume no comments)
    w,h=map(int,parts[1].split()); return w,h,parts[3]
def save(p,w,h,rows):
    raw=b''.join(b'\0'+r for r in rows)
    def chunk(t,b): return struct.pack('>I',len(b))+t+b+struct.pack('>I',zlib.crc32(t+b)&0xffffffff)
    open(p,'wb').write(b'\x89PNG\r\n\x1a\n'+chunk(b'IHDR',struct.pack('>IIBBBBB',w,h,8,2,0,0,0))+chunk(b'IDAT',zlib.compress(raw))+chunk(b'IEND',b''))
src,out,x,y,cw,ch,z=sys.argv[1],sys.argv[2],*map(int,sys.argv[3:8])
w,h,data=load(src)
rows=[]
for j in range(y,y+ch):
    row=data[(j*w+x)*3:(j*w+x+cw)*3]
    big=b''.join(row[i*3:i*3+3]*z for i in range(cw))
    rows += [big]*z
save(out,cw*z,ch*z,rows)
