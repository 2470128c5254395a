<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>KoDataSource</name>
    <message>
        <source>kn</source>
        <translation>уз</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Korvel KORV ver.: </source>
        <translation>Корвел КОРВ версия: </translation>
    </message>
    <message>
        <source>, build date: </source>
        <translation>, дата сборки: </translation>
    </message>
</context>
<context>
    <name>KoGaugeStyleSpeed</name>
    <message>
        <source>Trawl Speed</source>
        <translation>Скорость</translation>
    </message>
    <message>
        <source>kn</source>
        <translation>уз</translation>
    </message>
</context>
<context>
    <name>KoGaugeStyleTension</name>
    <message>
        <source>t</source>
        <translation>т</translation>
    </message>
    <message>
        <source>Tension
Difference</source>
        <translation>Разность
Натяжения</translation>
    </message>
    <message>
        <source>tonn</source>
        <translation>тонн</translation>
    </message>
</context>
<context>
    <name>KoHorDifferenceBar</name>
    <message>
        <source>m</source>
        <translation>м</translation>
    </message>
    <message>
        <source>Length Difference</source>
        <translation>Разность Длины</translation>
    </message>
    <message>
        <source>metres</source>
        <translation>метры</translation>
    </message>
</context>
<context>
    <name>KoPositionsLabel</name>
    <message>
        <source>LAT</source>
        <translation>ШРТ</translation>
    </message>
    <message>
        <source>LON</source>
        <translation>ДГТ</translation>
    </message>
</context>
<context>
    <name>Port</name>
    <message>
        <source>Waiting pause port activated...</source>
        <translation>Пайуза...</translation>
    </message>
    <message>
        <source>&lt; Raw </source>
        <translation>&lt; ДТ</translation>
    </message>
    <message>
        <source> bytes</source>
        <translation> байт</translation>
    </message>
    <message>
        <source>Can't initialize port object.</source>
        <translation>Не удалось инициализировать порт.</translation>
    </message>
    <message>
        <source>Port closed.</source>
        <translation>Порт закрыт.</translation>
    </message>
    <message>
        <source>Try port opening...</source>
        <translation>Попытка открытия порта...</translation>
    </message>
    <message>
        <source>Error open port: </source>
        <translation>Ошибка открытия порта: </translation>
    </message>
    <message>
        <source>Port opened successful.</source>
        <translation>Порт открыт успешно.</translation>
    </message>
    <message>
        <source>Port write error: </source>
        <translation>Ошибка записи в порт: </translation>
    </message>
    <message>
        <source>Port read error: </source>
        <translation>Ошибка чтение порта: </translation>
    </message>
    <message>
        <source>Line longer than the receive buffer dropped.</source>
        <translation>Строка длиннее буфера приема отброшена.</translation>
    </message>
    <message>
        <source>Receive buffer overflow, cleared.</source>
        <translation>Переполнение буфера приема, буфер очищен.</translation>
    </message>
    <message>
        <source>Lines not taken in time, the oldest dropped.</source>
        <translation>Строки не забраны вовремя, старые отброшены.</translation>
    </message>
</context>
<context>
    <name>SerialPort</name>
    <message>
        <source>Serial port not choosed</source>
        <translation>Не выбран последовательный порт</translation>
    </message>
    <message>
        <source>Error open serial port: </source>
        <translation>Ошибка открытия послед. порта: </translation>
    </message>
    <message>
        <source>Not found or busy Serial port: </source>
        <translation>Порт не найден или занят другой программой: </translation>
    </message>
    <message>
        <source>Port is unavailable:</source>
        <translation>Порт недоступен:</translation>
    </message>
    <message>
        <source>Port not found:</source>
        <translation>Порт не найден:</translation>
    </message>
    <message>
        <source>Serial Port</source>
        <translation>Последовательный порт</translation>
    </message>
</context>
<context>
    <name>UdpPort</name>
    <message>
        <source>Error binding udp socket</source>
        <translation>Ошибка привязки udp сокета</translation>
    </message>
    <message>
        <source>Error write data to udp socket</source>
        <translation>Ошибка записи в udp сокет</translation>
    </message>
    <message>
        <source>Error read data from udp socket</source>
        <translation>Ошибка чтения из udp сокета</translation>
    </message>
    <message>
        <source>UDP Port</source>
        <translation>UDP порт</translation>
    </message>
</context>
<context>
    <name>TankBar</name>
    <message>
        <source> t</source>
        <translation> т</translation>
    </message>
</context>
<context>
    <name>TcpPort</name>
    <message>
        <source>TCP Client Port</source>
        <translation>TCP Клиент</translation>
    </message>
    <message>
        <source>The connection has ended</source>
        <translation>Соединение завершено</translation>
    </message>
    <message>
        <source>The peer does not read, more than %1 KB unsent</source>
        <translation>Собеседник не читает данные, не отправлено более %1 КБ</translation>
    </message>
</context>
<context>
    <name>TcpServerPort</name>
    <message>
        <source>Server initialization error on port: </source>
        <translation>Ошибка инициализации сервера на порту: </translation>
    </message>
    <message>
        <source>TCP Server Port</source>
        <translation>TCP Сервер</translation>
    </message>
</context>
<context>
    <name>SynchroTcpServer</name>
    <message>
        <source>Incoming connection...</source>
        <translation>Входящее соединение...</translation>
    </message>
    <message>
        <source>Added connection: </source>
        <translation>Добавлено соединение: </translation>
    </message>
    <message>
        <source>Removed client: </source>
        <translation>Клиент удален: </translation>
    </message>
    <message>
        <source>Client limit reached, further connections are closed: </source>
        <translation>Достигнут предел клиентов, новые соединения закрываются: </translation>
    </message>
    <message>
        <source>Client could not be started, connection closed.</source>
        <translation>Не удалось запустить клиента, соединение закрыто.</translation>
    </message>
</context>
<context>
    <name>TensionDevice</name>
    <message>
        <source>No data available</source>
        <translation>Нет данных от БК</translation>
    </message>
</context>
</TS>
